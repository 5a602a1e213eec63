#pragma once

void showStatus();
