// The look test (--demo): a small scene that shows every renderer feature, with a UI overlay.
#pragma once
#include <memory>

class GameHost;
class Control;
class Node;
class Camera3D;

std::unique_ptr<GameHost> create_demo_host();
// Adds the overlay: a label with colour emoji and a button.
void build_demo_ui(Control* ui_root);
// The look test's 3D scene without the UI (the render benchmark draws it too). Returns its camera.
Camera3D* build_demo_world(Node* parent);
// Puts the demo camera on its orbit; angle 0 is the still pose the screenshot check samples.
void place_demo_camera(Camera3D* camera, float angle);
