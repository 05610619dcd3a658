// Narrow phase: closest points of the character's capsule to each shape, and ray tests.
#include "engine/physics/physics_internal.h"

// Measures how an upright capsule meets a shape and where a ray first enters one, reading the
// shape's world-space cache, which must be up to date. capsule_contact picks the test by shape
// kind. A test compares the capsule's axis with the shape: the normal points from the shape
// towards the capsule, and the depth is the reach minus the distance, so it is negative for a
// contact within the skin only. Where the axis runs into the shape there is no such direction, and
// an exit is chosen instead. ray_shape keeps the nearest hit in its range.
glm::vec3 closest_on_segment(glm::vec3 a, glm::vec3 b, glm::vec3 p, float* t_out) {
    glm::vec3 ab = b - a;
    float l2 = glm::dot(ab, ab);
    float t = l2 > 1e-12f ? std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
    if (t_out) *t_out = t;
    return a + ab * t;
}

// Closest points of two segments (p1q1, p2q2), after Ericson's Real-Time Collision Detection.
static float segment_segment(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2, glm::vec3* c1, glm::vec3* c2) {
    glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    // Segments shrunk to a point are handled apart, since the general formulas divide by the
    // squared lengths a and e.
    if (a <= 1e-12f && e <= 1e-12f) {
        s = t = 0;
    } else if (a <= 1e-12f) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= 1e-12f) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            // Solves for the nearest points of the two infinite lines. For (0,0,0)-(0,2,0) and
            // (1,1,-1)-(1,1,1), a = e = 4, b = 0, c = -2 and f = 2, so s = 8 / 16 = 0.5 and t = 2
            // / 4 = 0.5. Parallel lines have a denom near zero and start from s = 0.
            float b = glm::dot(d1, d2), denom = a * e - b * b;
            s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Once t is held at an end of the second segment, the old s no longer fits, so it is
            // solved again for that fixed end point.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    *c1 = p1 + d1 * s;
    *c2 = p2 + d2 * t;
    glm::vec3 d = *c1 - *c2;
    return glm::dot(d, d);
}

// Finds which feature of the triangle p lies over, testing corners and edges before the face. The
// dot products d1 to d6 place p along ab and ac as seen from each corner, and later tests rely on
// the earlier ones having failed.
glm::vec3 closest_on_triangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    glm::vec3 bp = p - b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    // Beyond edge ab. With a at the origin, b = (4,0,0), c = (0,0,4) and p = (1,5,-2), d1 = 4, d3
    // = -12 and vc = -128, so the answer is a quarter of the way along ab: (1,0,0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    glm::vec3 cp = p - c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float denom = va + vb + vc;
    if (!(std::fabs(denom) > 1e-20f)) return a;  // degenerate triangle
    float v = vb / denom, w = vc / denom;
    return a + ab * v + ac * w;
}

// Solves for t and the barycentric u and v together. Both faces count, and t may be negative or
// large, in units of d's length, so callers check its range. A ray parallel to the plane, or a
// zero d, has det near zero and misses.
bool ray_triangle(glm::vec3 o, glm::vec3 d, glm::vec3 a, glm::vec3 b, glm::vec3 c, float* t) {
    glm::vec3 e1 = b - a, e2 = c - a, pv = glm::cross(d, e2);
    float det = glm::dot(e1, pv);
    if (std::fabs(det) < 1e-12f) return false;
    float inv = 1.0f / det;
    glm::vec3 tv = o - a;
    float u = glm::dot(tv, pv) * inv;
    if (u < 0 || u > 1) return false;
    glm::vec3 qv = glm::cross(tv, e1);
    float v = glm::dot(d, qv) * inv;
    if (v < 0 || u + v > 1) return false;
    *t = glm::dot(e2, qv) * inv;
    return true;
}

// Returns the squared distance. A segment that crosses the triangle gives zero and one shared
// point; otherwise the nearest pair involves either an end of the segment or an edge of the
// triangle, so those five candidates are enough.
float segment_triangle_closest(glm::vec3 p, glm::vec3 q, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3* on_seg,
                               glm::vec3* on_tri) {
    float t;
    // The direction is the whole segment, so t from 0 to 1 means the crossing lies between p and
    // q.
    if (ray_triangle(p, q - p, a, b, c, &t) && t >= 0.0f && t <= 1.0f) {
        *on_seg = *on_tri = p + (q - p) * t;
        return 0.0f;
    }
    glm::vec3 cp = closest_on_triangle(p, a, b, c);
    float best = glm::dot(p - cp, p - cp);
    *on_seg = p;
    *on_tri = cp;
    glm::vec3 cq = closest_on_triangle(q, a, b, c);
    float dq = glm::dot(q - cq, q - cq);
    if (dq < best) {
        best = dq;
        *on_seg = q;
        *on_tri = cq;
    }
    const glm::vec3 edges[3][2] = {{a, b}, {b, c}, {c, a}};
    for (const auto& e : edges) {
        glm::vec3 s1, s2;
        float d = segment_segment(p, q, e[0], e[1], &s1, &s2);
        if (d < best) {
            best = d;
            *on_seg = s1;
            *on_tri = s2;
        }
    }
    return best;
}

// ---------------------------------------------------------------------------------------------
// Capsule contacts. The character's capsule is always upright, which keeps most tests in 2D.

static bool finish_contact(glm::vec3 on_seg, glm::vec3 on_shape, float radius, float skin, Contact* out) {
    glm::vec3 d = on_seg - on_shape;
    float dist2 = glm::dot(d, d);
    // Contacts up to skin beyond the surface are kept with a negative depth, so a resting body
    // still finds its floor. The division below needs the two points to be apart, which the caller
    // has checked.
    if (dist2 >= (radius + skin) * (radius + skin)) return false;
    float dist = std::sqrt(dist2);
    out->normal = d / dist;
    out->depth = radius - dist;
    return true;
}

// Works in the box's own axes, where the nearest point of the box is a plain clamp, then turns the
// normal back to world space.
static bool box_contact(const CollisionShape3D& s, const CapsuleQuery& q, float skin, Contact* out) {
    const CollisionShape3D::Cache& c = *s.cache;
    glm::vec3 h = glm::abs(s.box_size) * 0.5f;
    // For a pure rotation the transpose is the inverse.
    glm::mat3 inv = glm::transpose(c.rot);
    glm::vec3 a = inv * (q.a - c.origin), b = inv * (q.b - c.origin);
    auto dist2_at = [&](float t) {
        glm::vec3 p = a + (b - a) * t;
        glm::vec3 d = p - glm::clamp(p, -h, h);
        return glm::dot(d, d);
    };
    // distance to a convex box along a segment is convex: a ternary search finds its minimum
    float lo = 0.0f, hi = 1.0f;
    // Each pass keeps two thirds of the range, so 24 passes narrow t to about 0.00006 of the axis
    // length.
    for (int i = 0; i < 24; ++i) {
        float m1 = lo + (hi - lo) / 3.0f, m2 = hi - (hi - lo) / 3.0f;
        if (dist2_at(m1) <= dist2_at(m2)) hi = m2;
        else lo = m1;
    }
    float t = 0.5f * (lo + hi);
    glm::vec3 p = a + (b - a) * t;
    glm::vec3 cp = glm::clamp(p, -h, h);
    float d2 = glm::dot(p - cp, p - cp);
    float r = q.radius;
    if (d2 >= (r + skin) * (r + skin)) return false;
    // Below this the axis touches or enters the box, and the difference of the two points is too
    // short to give a direction.
    if (d2 > 1e-10f) {
        glm::vec3 pl = p, cl = cp;
        if (!finish_contact(pl, cl, r, skin, out)) return false;
        out->normal = c.rot * out->normal;
        return true;
    }
    // the axis runs into the box: leave along the box axis that needs the shortest push
    glm::vec3 mn = glm::min(a, b), mx = glm::max(a, b);
    float best = 1e30f;
    glm::vec3 n(0, 1, 0);
    for (int i = 0; i < 3; ++i) {
        // Pushes needed for the whole axis to clear each face by the radius. With h = 1, r = 0.5
        // and the axis from 0.8 to 1.8, up is 1 + 0.5 - 0.8 = 0.7 and down is 1.8 + 1 + 0.5 = 3.3,
        // so it leaves upwards.
        float up = h[i] + r - mn[i], down = mx[i] + h[i] + r;
        if (up < best) {
            best = up;
            n = glm::vec3(0);
            n[i] = 1;
        }
        if (down < best) {
            best = down;
            n = glm::vec3(0);
            n[i] = -1;
        }
    }
    out->normal = c.rot * n;
    out->depth = best;
    return true;
}

// Both solids stand upright, so the distance splits into a horizontal gap and a vertical one. Only
// the cached origin is used: the node's rotation has no effect here.
static bool cylinder_contact(const CollisionShape3D& s, const CapsuleQuery& q, float skin, Contact* out) {
    const CollisionShape3D::Cache& c = *s.cache;
    float hh = s.height * 0.5f, R = s.radius, r = q.radius;
    float y0 = c.origin.y - hh, y1 = c.origin.y + hh;
    glm::vec2 dxz(q.a.x - c.origin.x, q.a.z - c.origin.z);
    float dh = glm::length(dxz);
    // On the centre line no sideways direction stands out, so +X is taken.
    glm::vec2 dir = dh > 1e-6f ? dxz / dh : glm::vec2(1, 0);
    // Signed so that the normal comes out right: negative when the capsule's axis is wholly below,
    // positive when wholly above, zero when the heights overlap. This relies on q.a being the
    // lower end.
    float gapy = q.b.y < y0 ? q.b.y - y0 : (q.a.y > y1 ? q.a.y - y1 : 0.0f);
    float gh = std::max(0.0f, dh - R);
    if (gapy == 0.0f && gh == 0.0f) {
        // With R = 1, r = 0.5, dh = 0.8, a top at 2 and q.a.y = 1.9, side is 0.7 and up is 0.6, so
        // the body is lifted onto the top rather than pushed off sideways.
        float side = R + r - dh, up = y1 + r - q.a.y, down = q.b.y - (y0 - r);
        if (side <= up && side <= down) {
            out->normal = glm::vec3(dir.x, 0, dir.y);
            out->depth = side;
        } else if (up <= down) {
            out->normal = glm::vec3(0, 1, 0);
            out->depth = up;
        } else {
            out->normal = glm::vec3(0, -1, 0);
            out->depth = down;
        }
        return true;
    }
    // Over the flat top gh is zero and the normal is straight up; past the rim it leans outwards.
    // Gaps of 0.3 sideways and 0.4 up give a distance of 0.5 and a normal of 0.6 sideways, 0.8 up.
    glm::vec3 v(dir.x * gh, gapy, dir.y * gh);
    float dist = glm::length(v);
    if (dist >= r + skin) return false;
    out->normal = v / dist;
    out->depth = r - dist;
    return true;
}

static bool capsule_shape_contact(const CollisionShape3D& s, const CapsuleQuery& q, float skin, Contact* out) {
    const CollisionShape3D::Cache& c = *s.cache;
    // Half the straight core between the round ends. At zero the shape is a sphere, and the
    // contact reduces to the distance between two upright segments.
    float hs = std::max(0.0f, s.height * 0.5f - s.radius);
    float y0 = c.origin.y - hs, y1 = c.origin.y + hs;
    glm::vec2 dxz(q.a.x - c.origin.x, q.a.z - c.origin.z);
    float gapy = q.b.y < y0 ? q.b.y - y0 : (q.a.y > y1 ? q.a.y - y1 : 0.0f);
    float reach = q.radius + s.radius;
    glm::vec3 v(dxz.x, gapy, dxz.y);
    float dist = glm::length(v);
    if (dist >= reach + skin) return false;
    // The cores coincide, so every sideways direction is equally short; a fixed one avoids
    // dividing by zero.
    if (dist < 1e-6f) {
        out->normal = glm::vec3(1, 0, 0);
        out->depth = reach;
        return true;
    }
    out->normal = v / dist;
    out->depth = reach - dist;
    return true;
}

// The height grid's triangles near the capsule, in the order shape_for_triangles gives them, less
// those the upright capsule provably cannot reach: the axis stands farther than reach from the
// triangle's shadow on the ground (its cell, then the side of the cell's diagonal), or above its
// highest corner by more than reach. The margin is far beyond the rounding of the exact test, so
// a triangle left out is one that test would have turned down. Returns the highest corner of the
// cells met (among them the one under the axis), or infinity when it cannot tell.
constexpr float GRID_MARGIN = 0.01f;
template <class Fn>
static float grid_triangles_near(const CollisionShape3D& s, const CapsuleQuery& q, float reach, glm::vec2 lo,
                                 glm::vec2 hi, Fn&& fn) {
    const CollisionShape3D::Cache& c = *s.cache;
    // The skip tests below divide by the spacing, so without a positive one the triangles go
    // through unfiltered. Infinity then tells the caller that it cannot rule out being below the
    // surface.
    if (!(c.gsx > 0.0f && c.gsz > 0.0f)) {
        shape_for_triangles(s, lo, hi, fn);
        return INFINITY;
    }
    constexpr float MARGIN = GRID_MARGIN;
    float highest = -INFINITY;
    const float far = reach + MARGIN, far2 = far * far;
    const float across = c.gacross;
    const float px = q.a.x, pz = q.a.z;
    shape_for_cells(s, lo, hi, [&](glm::vec3 p00, glm::vec3 p10, glm::vec3 p01, glm::vec3 p11) {
        // Horizontal distance from the axis to the cell's rectangle, zero on each side where the
        // axis is within it.
        const float ox = std::max({p00.x - px, px - p10.x, 0.0f}), oz = std::max({p00.z - pz, pz - p01.z, 0.0f});
        const float box2 = ox * ox + oz * oz;
        // Raised before the cell can be skipped, so the result covers every cell visited.
        highest = std::max({highest, p00.y, p10.y, p01.y, p11.y});
        if (box2 > far2) return;
        // above the triangle by dy, and beyond its diagonal by side (in cell units)
        auto reachable = [&](float top, float side) {
            // At u = 0.25, v = 0.75 in a 1 by 1 cell, the axis is 0.5 past the diagonal, and 0.5 *
            // 0.707 = 0.354 away from it.
            const float dy = std::max(q.a.y - top, 0.0f), dd = std::max(side, 0.0f) * across;
            // Both horizontal figures are lower bounds on the true distance, so the larger is one
            // as well. Adding the height above the highest corner keeps it a lower bound, so no
            // reachable triangle is dropped.
            return std::max(box2, dd * dd) + dy * dy <= far2;
        };
        const float u = (px - p00.x) / c.gsx, v = (pz - p00.z) / c.gsz;
        if (reachable(std::max({p00.y, p11.y, p10.y}), v - u)) fn(p00, p11, p10);
        if (reachable(std::max({p00.y, p01.y, p11.y}), u - v)) fn(p00, p01, p11);
    });
    return highest == -INFINITY ? INFINITY : highest;
}

// Reports one contact per shape, the deepest among its triangles; the character's repeated
// push-out passes deal with the others in turn.
static bool triangles_contact(const CollisionShape3D& s, const CapsuleQuery& q, float skin, Contact* out) {
    float r = q.radius, reach = r + skin;
    glm::vec2 lo(q.a.x - reach, q.a.z - reach), hi(q.a.x + reach, q.a.z + reach);
    bool found = false;
    Contact best;
    // Far below any real depth, so a contact within the skin, whose depth is negative, can still
    // be the best one.
    best.depth = -1e30f;
    if (q.a.y - reach > s.cache->aabb_max.y) return false;  // above everything
    auto triangle = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        // The capsule stands upright: when the triangle's point nearest the bottom sphere's centre
        // lies no higher than that centre, the distance only grows up the axis, so the centre is
        // the capsule's nearest point and the full segment test is not needed (on the ground, nearly always).
        glm::vec3 on_seg = q.a, on_tri = closest_on_triangle(q.a, a, b, c);
        float d2 = glm::dot(q.a - on_tri, q.a - on_tri);
        if (d2 >= reach * reach && on_tri.y <= q.a.y) return;
        // The full test is needed when a higher part of the axis may be nearer, or when the bottom
        // centre lies on the triangle and the axis may cross it.
        if (on_tri.y > q.a.y || d2 <= 1e-10f) d2 = segment_triangle_closest(q.a, q.b, a, b, c, &on_seg, &on_tri);
        if (d2 >= reach * reach) return;
        Contact k;
        if (d2 > 1e-10f) {
            float dist = std::sqrt(d2);
            k.normal = (on_seg - on_tri) / dist;
            k.depth = r - dist;
        } else {
            // the axis pierces the triangle: leave by the shorter way along its face normal
            glm::vec3 fn = glm::cross(b - a, c - a);
            float fl = glm::length(fn);
            // A triangle without area has no face normal to leave along.
            if (fl < 1e-12f) return;
            fn /= fl;
            float da = glm::dot(q.a - a, fn), db = glm::dot(q.b - a, fn);
            // Both ends of the axis must end up a radius clear of the plane. With r = 0.5, da =
            // -0.2 and db = 0.8, up is 0.7 and down is 1.3, so the push follows the normal.
            float up = r - std::min(da, db), down = r + std::max(da, db);
            k.normal = up <= down ? fn : -fn;
            k.depth = std::min(up, down);
        }
        if (k.depth > best.depth) {
            best = k;
            found = true;
        }
    };
    if (s.shape != CollisionShape3D::Shape::HeightGrid) {
        shape_for_triangles(s, lo, hi, triangle);
    } else if (const float highest = grid_triangles_near(s, q, reach, lo, hi, triangle);
               !(q.a.y > highest + GRID_MARGIN)) {
        // the grid is solid below its surface: a body that got beneath it comes back up (one
        // clearly above every corner near it cannot be beneath)
        float h;
        if (s.grid_height(q.a.x, q.a.z, &h) && q.a.y < h) {
            // Lifts the bottom sphere's centre to one radius above the surface: with h = 3, q.a.y
            // = 2.5 and r = 0.5 the depth is 1, which puts it at 3.5.
            float depth = h - q.a.y + r;
            if (!found || depth > best.depth) {
                best.normal = glm::vec3(0, 1, 0);
                best.depth = depth;
                found = true;
            }
        }
    }
    if (found) *out = best;
    return found;
}

bool capsule_contact(const CollisionShape3D& s, const CapsuleQuery& q, float skin, Contact* out) {
    switch (s.shape) {
    case CollisionShape3D::Shape::Box: return box_contact(s, q, skin, out);
    case CollisionShape3D::Shape::Cylinder: return cylinder_contact(s, q, skin, out);
    case CollisionShape3D::Shape::Capsule: return capsule_shape_contact(s, q, skin, out);
    case CollisionShape3D::Shape::TriangleMesh:
    case CollisionShape3D::Shape::HeightGrid: return triangles_contact(s, q, skin, out);
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Rays (entering hits only: a ray starting inside a solid does not hit it).

static bool ray_sphere(glm::vec3 o, glm::vec3 d, glm::vec3 c, float r, float* t) {
    glm::vec3 m = o - c;
    // The quadratic leaves out the squared length of d, so d must be a unit vector.
    float b = glm::dot(m, d), cc = glm::dot(m, m) - r * r;
    if (cc > 0 && b > 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    *t = -b - std::sqrt(disc);
    // The near root lies behind a start inside the sphere, so such a ray is turned down even
    // though *t was written.
    return cc > 0;  // outside the sphere
}

// Upright cylinder side (infinite), entering hit.
static bool ray_cylinder_side(glm::vec3 o, glm::vec3 d, glm::vec3 c, float r, float* t) {
    float ox = o.x - c.x, oz = o.z - c.z;
    float a = d.x * d.x + d.z * d.z;
    // A vertical ray never crosses the side, and a is the divisor below.
    if (a < 1e-12f) return false;
    float b = ox * d.x + oz * d.z, cc = ox * ox + oz * oz - r * r;
    if (cc <= 0) return false;  // inside
    float disc = b * b - a * cc;
    if (disc < 0) return false;
    *t = (-b - std::sqrt(disc)) / a;
    return *t >= 0;
}

bool ray_shape(const CollisionShape3D& s, glm::vec3 o, glm::vec3 d, float t_min, float t_max, float* t_out,
               glm::vec3* n_out) {
    const CollisionShape3D::Cache& c = *s.cache;
    float best = t_max;
    glm::vec3 bn(0, 1, 0);
    bool any = false;
    // The range shrinks to each accepted hit, so the nearest survives whatever the order of the
    // tests. A hit exactly at t_max still counts.
    auto take = [&](float t, glm::vec3 n) {
        if (t >= t_min && t <= best) {
            best = t;
            bn = n;
            any = true;
        }
    };
    switch (s.shape) {
    case CollisionShape3D::Shape::Box: {
        glm::mat3 inv = glm::transpose(c.rot);
        glm::vec3 lo = inv * (o - c.origin), ld = inv * d, h = glm::abs(s.box_size) * 0.5f;
        float t0 = -1e30f, t1 = 1e30f;
        int axis = -1;
        float sign = 1;
        // Narrows the ray to the part between each pair of faces. The latest entry names the face
        // that was hit; if it comes after the earliest exit, the ray misses.
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(ld[i]) < 1e-12f) {
                if (lo[i] < -h[i] || lo[i] > h[i]) return false;
                continue;
            }
            // From lo.x = -5 with ld.x = 1 and h.x = 1, the ray enters at 4 and leaves at 6,
            // through the face whose normal is -X. A negative direction swaps the two and the
            // sign.
            float a = (-h[i] - lo[i]) / ld[i], b = (h[i] - lo[i]) / ld[i];
            float sg = -1;
            if (a > b) {
                std::swap(a, b);
                sg = 1;
            }
            if (a > t0) {
                t0 = a;
                axis = i;
                sign = sg;
            }
            t1 = std::min(t1, b);
            if (t0 > t1) return false;
        }
        if (axis < 0 || t0 < 0) return false;  // starts inside
        glm::vec3 n(0);
        n[axis] = sign;
        take(t0, c.rot * n);
        break;
    }
    case CollisionShape3D::Shape::Cylinder: {
        float hh = s.height * 0.5f, t;
        if (ray_cylinder_side(o, d, c.origin, s.radius, &t)) {
            glm::vec3 p = o + d * t;
            // The side test treats the cylinder as endless, so a hit beyond its height is dropped
            // and the caps are left to decide.
            if (p.y >= c.origin.y - hh && p.y <= c.origin.y + hh)
                take(t, glm::normalize(glm::vec3(p.x - c.origin.x, 0, p.z - c.origin.z)));
        }
        for (float side : {1.0f, -1.0f}) {
            float cap = c.origin.y + side * hh;
            // A cap is hit only from its outer side, and a level ray cannot meet it.
            if (std::fabs(d.y) < 1e-12f || (o.y - cap) * side <= 0) continue;
            t = (cap - o.y) / d.y;
            glm::vec3 p = o + d * t;
            float dx = p.x - c.origin.x, dz = p.z - c.origin.z;
            if (t >= 0 && dx * dx + dz * dz <= s.radius * s.radius) take(t, glm::vec3(0, side, 0));
        }
        break;
    }
    case CollisionShape3D::Shape::Capsule: {
        float hs = std::max(0.0f, s.height * 0.5f - s.radius), t;
        if (ray_cylinder_side(o, d, c.origin, s.radius, &t)) {
            glm::vec3 p = o + d * t;
            if (p.y >= c.origin.y - hs && p.y <= c.origin.y + hs)
                take(t, glm::normalize(glm::vec3(p.x - c.origin.x, 0, p.z - c.origin.z)));
        }
        for (float side : {1.0f, -1.0f}) {
            glm::vec3 cc = c.origin + glm::vec3(0, side * hs, 0);
            if (ray_sphere(o, d, cc, s.radius, &t) && t >= 0) {
                glm::vec3 p = o + d * t;
                // Only the half of each sphere beyond the core's end is surface; the other half
                // lies inside the capsule.
                if ((p.y - cc.y) * side >= 0) take(t, glm::normalize(p - cc));
            }
        }
        break;
    }
    case CollisionShape3D::Shape::TriangleMesh:
    case CollisionShape3D::Shape::HeightGrid: {
        // Bounds the stretch of ray whose shadow selects the triangles. An infinite t_max times a
        // zero component of d would give NaN, so the far end is capped.
        float lo_t = std::max(t_min, 0.0f), hi_t = std::min(t_max, 1e6f);
        glm::vec3 p0 = o + d * lo_t, p1 = o + d * hi_t;
        glm::vec2 lo(std::min(p0.x, p1.x), std::min(p0.z, p1.z)), hi(std::max(p0.x, p1.x), std::max(p0.z, p1.z));
        shape_for_triangles(s, lo, hi, [&](glm::vec3 a, glm::vec3 b, glm::vec3 cc) {
            float t;
            if (!ray_triangle(o, d, a, b, cc, &t)) return;
            glm::vec3 n = glm::normalize(glm::cross(b - a, cc - a));
            // Triangles are hit from both sides, so the normal is turned to face the ray's start.
            if (glm::dot(n, d) > 0) n = -n;
            take(t, n);
        });
        break;
    }
    }
    // On a miss the outputs keep whatever the caller had in them.
    if (!any) return false;
    *t_out = best;
    *n_out = bn;
    return true;
}
