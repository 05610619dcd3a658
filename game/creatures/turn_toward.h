// A creature's turn toward its heading, kept from step to step: the same heading and the same yaw
// give the same answer without the atan2 and remainder again.
#pragma once
#include <glm/vec3.hpp>
#include <bit>
#include <cmath>
#include <cstdint>

// A wandering creature keeps one heading for seconds, and once it faces it, its yaw stands still:
// the heading's angle is worked out when the heading changes, the turn when anything does. Inputs
// are compared bit for bit, so a zero's sign is a change too.
class TurnToward {
public:
    // The yaw after one step from yaw toward the flat heading dir, closing the share k of the gap.
    float step(glm::vec3 dir, float yaw, double k) {
        const uint32_t dx = std::bit_cast<uint32_t>(dir.x), dz = std::bit_cast<uint32_t>(dir.z);
        if (!known_ || dx != dx_ || dz != dz_) {
            dx_ = dx;
            dz_ = dz;
            target_ = std::atan2(-dir.x, -dir.z);
            known_ = true;
        } else if (std::bit_cast<uint32_t>(yaw) == yaw_ && std::bit_cast<uint64_t>(k) == k_) {
            return out_;
        }
        yaw_ = std::bit_cast<uint32_t>(yaw);
        k_ = std::bit_cast<uint64_t>(k);
        const double diff = std::remainder(target_ - yaw, 2.0 * M_PI);
        out_ = yaw + float(diff * k);
        return out_;
    }

private:
    bool known_ = false;
    uint32_t dx_ = 0, dz_ = 0, yaw_ = 0;
    uint64_t k_ = 0;
    double target_ = 0.0;
    float out_ = 0.0f;
};
