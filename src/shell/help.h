#pragma once

void showHelp();
