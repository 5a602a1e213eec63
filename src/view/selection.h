#pragma once

#include "shell/browser_state.h"

void moveDown();
void moveUp();
void moveRight();
void moveLeft();
void stepBack();
void selectActiveColumn();
void resetPositionMemory();
void enterSelectedDirectory();
void switchDisplayMode(DisplayMode target);
void refreshListing(ListingColumn column);
