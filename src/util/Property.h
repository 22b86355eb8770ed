#pragma once

// A plain record property: `name()` to read, `setter(value)` to write.
// clang-format off
#define LUMENAR_PROPERTY(Type, name, setter)                   \
public:                                                        \
    Type name() const { return m_##name; }                     \
    void setter(const Type &value) { m_##name = value; }       \
                                                               \
private:                                                       \
    Type m_##name{};
// clang-format on
