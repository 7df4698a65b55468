#pragma once

#include "store/rules/ExamDays.h"

#include <QString>

#include <array>
#include <functional>

namespace vigilo {

// Day labels over short days would run into each other ("6/14(金)6/15(土)").
// A label that would gives up what it can, a step at a time: level 0 shows
// the whole caption, level 1 the caption without its month ("14(金)"), and
// each level above that the short caption one pixel smaller.
inline constexpr int kDayLabelMaxLevel = 4;
// Least room left between two labels, so that they read as two.
inline constexpr int kDayLabelGap = 4;

// The caption without its month: "6/14(金)" → "14(金)". A text without a
// "/" stays as it is.
QString ShortDayCaption(const QString &caption);

struct DayLabelFit {
    std::array<int, kDays> level{};
    std::array<int, kDays> left{};
};

// Width of label i at a level; 0 for a label without text.
using DayLabelWidth = std::function<int(int label, int level)>;

// Centres labels 0..count-1 over their spans and raises the level of the
// label that overhangs its own span more wherever two neighbouring labels
// would come closer than kDayLabelGap, until none do or neither can give up
// more. Labels from count on are left out (level 0, left 0).
DayLabelFit FitDayLabels(const DayLabelSpans &spans, const DayLabelWidth &widthAt);

} // namespace vigilo
