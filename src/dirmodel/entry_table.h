#pragma once

#include <cstdint>

void reserveEntryTable();
void releaseEntryTable();
void scanDirectory(bool reserve);
const char* composeName();
uint16_t isReadOnly(int32_t index);
uint16_t isHidden(int32_t index);
uint16_t isSystem(int32_t index);
uint16_t isDirectory(int32_t index);
