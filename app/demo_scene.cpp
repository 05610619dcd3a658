// The look-test host (--demo): the demo world with a slowly orbiting camera and the UI overlay.
#include "app/demo.h"
#include "engine/base/console.h"
#include "engine/base/game_host.h"
#include "engine/scene/camera3d.h"
#include "engine/ui/controls.h"

namespace {

// Builds the demo world and its overlay once, in the constructor, then turns elapsed time into a
// camera angle on each frame. The pose itself comes from place_demo_camera, so the host keeps just
// the camera pointer, the angle and a switch. The console command flips that switch through a
// captured this, so the host must outlive any use of the command.
constexpr double ORBIT_SPEED = 0.08;  // radians per second

class DemoHost : public GameHost {
public:
    DemoHost() : root_("DemoRoot") {
        camera_ = build_demo_world(&root_);
        auto* ui = root_.make_child<Control>("UI");
        ui->fill_parent = true;
        build_demo_ui(ui);
    }

    Node* root() override { return &root_; }
    void fixed_update(double) override {}
    void frame_update(double delta) override {
        // Returning before the sum keeps held time out of the angle. While running, 0.08 radians
        // per second makes a full turn in about 79 seconds.
        if (!orbit_) return;
        angle_ += delta * ORBIT_SPEED;
        place_demo_camera(camera_, float(angle_));
    }
    void input(const InputEvent&) override {}

    void register_console(Console& console) override {
        // `demo_orbit off` holds the camera in its still pose (screenshots sample fixed pixels).
        console.register_command(
            "demo_orbit",
            [this](const std::vector<std::string>& args, const std::string&, std::ostream& out, std::string& err) {
                if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) {
                    err = "usage: demo_orbit on|off";
                    return false;
                }
                orbit_ = args[0] == "on";
                if (!orbit_) {
                    // The angle is cleared along with the switch, so a later `on` starts from the
                    // still pose and not from where the orbit stopped.
                    angle_ = 0.0;
                    place_demo_camera(camera_, 0.0f);
                }
                out << "demo_orbit " << args[0] << "\n";
                return true;
            });
    }

private:
    Node root_;
    Camera3D* camera_ = nullptr;
    double angle_ = 0.0;
    bool orbit_ = true;
};

}  // namespace

std::unique_ptr<GameHost> create_demo_host() { return std::make_unique<DemoHost>(); }
