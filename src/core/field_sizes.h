// The sizes of the program's text fields, terminator included. They belong
// to the data: a path has at most 66 characters, a mask 13, a composed name
// (name and extension) 25.
#pragma once

constexpr int PathSize = 67;
constexpr int MaskSize = 14;
constexpr int ComposedNameSize = 26;
