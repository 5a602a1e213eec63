#pragma once

void runMainLoop();
void blankScreen();
