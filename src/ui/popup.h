#pragma once

#include "shell/browser_state.h"

void openPopup(PopupKind kind);
void closePopup(PopupKind kind);
void showFailed();
void showTooManyFiles();
void showCantDo();
void showCentered(const char* text, int row);
