#pragma once
// A colour with float channels 0..1, the form the renderer takes.
struct DataColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
    bool operator==(const DataColor&) const = default;
};
