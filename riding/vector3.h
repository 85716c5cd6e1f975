#pragma once
// A 3D vector for the few riding values that are kept in three axes (directions compared about
// the world's up axis, spin axes). The host's transforms are 2D: z is the screen axis.

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr bool operator==(const Vector3&) const = default;
};
