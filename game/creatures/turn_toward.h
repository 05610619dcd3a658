// A creature's turn toward its heading, kept from step to step: the same heading and the same yaw
// give the same answer without the atan2 and remainder again.
#pragma once
#include <glm/vec3.hpp>
#include <cmath>
#include <cstdint>
#include <cstring>

// A wandering creature keeps one heading for seconds, and once it faces it, its yaw stands still:
// the heading's angle is worked out when the heading changes, the turn when anything does. Inputs
// are compared bit for bit, so a zero's sign is a change too.
class TurnToward {
    template <class Bits, class T>
    static Bits bits(T x) {
        static_assert(sizeof(Bits) == sizeof(T));
        Bits b;
        std::memcpy(&b, &x, sizeof b);
        return b;
    }

public:
    // The yaw after one step from yaw toward the flat heading dir, closing the share k of the gap.
    float step(glm::vec3 dir, float yaw, double k) {
        const uint32_t dx = bits<uint32_t>(dir.x), dz = bits<uint32_t>(dir.z);
        if (!known_ || dx != dx_ || dz != dz_) {
            dx_ = dx;
            dz_ = dz;
            target_ = std::atan2(-dir.x, -dir.z);
            known_ = true;
        } else if (bits<uint32_t>(yaw) == yaw_ && bits<uint64_t>(k) == k_) {
            return out_;
        }
        yaw_ = bits<uint32_t>(yaw);
        k_ = bits<uint64_t>(k);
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
