// The 3D renderer: draws a Node tree from its current camera. OpenGL 3.3 core, or a null backend.
#pragma once
#include <cstdint>
#include <memory>

class Node;
class Camera3D;

struct RenderStats {
    int draw_calls = 0;
    int64_t triangles = 0;
    int lights = 0;
    int particles = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws every visible 3D node under root as seen by camera (null: the first current Camera3D
    // in the tree) into the bound framebuffer of width x height pixels. time = seconds for the
    // animated materials. Particles3D nodes are simulated by delta here.
    virtual void render(Node* root, Camera3D* camera, int width, int height, double time, double delta) = 0;
    virtual const RenderStats& stats() const = 0;

    static std::unique_ptr<Renderer> create_gl();  // needs a current GL 3.3 context
    static std::unique_ptr<Renderer> create_null();  // draws nothing; still simulates particles
};

Camera3D* find_current_camera(Node* root);

// Smooth edges come from multisampling where the driver gives it at a bearable cost; where a frame
// asked for it and did not get it (a software rasteriser), the tone map filters the edges instead.
// A frame that asks for no samples (low quality) gets neither.
inline bool wants_edge_filter(int samples_asked, int samples_drawn) { return samples_asked > 1 && samples_drawn < 2; }
