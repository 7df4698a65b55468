#pragma once

// The greedy fill moved to bench/GreedyFill; its column range and period
// caption live with the fair fill. Kept only while editor/AutoFillDialog.cpp
// still includes this name.
#include "store/planning/FairFill.h"
