// The customer's weekly opening hours, packed in kl_openingsuren: 7 days (Monday first) of 4 times
// (open, close, open, close) of five characters "hh:mm" each, 140 characters in all. Blanks count: a time
// not filled in is five blanks, and a time worth 0 minutes ("00:00" too) reads as not filled in.
#pragma once

#include <QString>
#include <array>
#include <functional>

namespace orv::masterdata::customers {

inline constexpr int openingDays = 7;
inline constexpr int openingTimes = 4;
inline constexpr int openingWidth = openingDays * openingTimes * 5;

// The name of the box of time t (1 to 4) of day d (1 to 7): "tbxDag<d>Uur<t>".
QString openingBoxName(int day, int time);
// Day and time from a box name; false when the name is not one of the boxes.
bool openingBoxOf(const QString& name, int& day, int& time);

// Time t of day d as stored; empty when it is worth 0 minutes.
QString openingTime(const QString& packed, int day, int time);
// The 28 times, day by day, packed into 140 characters: each padded with blanks or cut to five.
QString packOpeningHours(const std::array<QString, openingDays * openingTimes>& times);

// The order check of time t of day d given the times of that day: a closing time before its opening
// time, or a second opening before the first closing, gives the message; empty when it passes.
QString openingOrderMessage(int day, int time, const std::function<QString(int day, int time)>& timeOf);

} // namespace orv::masterdata::customers
