// The headless renderer: draws nothing, but advances particles as the GL one does; and camera lookup.
#include "engine/render/renderer.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/visual_nodes.h"

namespace {

// Stands in for a drawing renderer by walking the visible nodes, advancing their particles and
// counting the live ones into statistics that restart at each render() call. The root is checked
// against its ancestors once; below it, each node's own flag is enough, because a hidden node ends
// the walk for its whole subtree.
class NullRenderer : public Renderer {
public:
    void render(Node* root, Camera3D* camera, int width, int height, double time, double delta) override {
        stats_ = RenderStats();
        if (root && root->is_visible_in_tree()) simulate(root, float(delta));
    }
    const RenderStats& stats() const override { return stats_; }

private:
    RenderStats stats_;

    void simulate(Node* node, float delta) {
        if (!node->visible) return;
        if (node->draw_kind() == Node::DrawKind::Particles) {
            auto* ps = static_cast<Particles3D*>(node);
            ps->simulate(delta);
            stats_.particles += ps->alive_count();
        }
        for (int i = 0; i < node->child_count(); i++) simulate(node->child(i), delta);
    }
};

}  // namespace

std::unique_ptr<Renderer> Renderer::create_null() { return std::make_unique<NullRenderer>(); }

// Searches depth first, parent before children, so the first current camera in tree order wins.
// Returns null when there is none.
Camera3D* find_current_camera(Node* root) {
    if (!root || !root->ui_below()) return nullptr;
    if (root->draw_kind() == Node::DrawKind::Camera && static_cast<Camera3D*>(root)->current)
        return static_cast<Camera3D*>(root);
    for (int i = 0; i < root->child_count(); i++)
        if (Camera3D* found = find_current_camera(root->child(i))) return found;
    return nullptr;
}
