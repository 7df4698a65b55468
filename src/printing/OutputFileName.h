#pragma once

#include <QString>

namespace vigilo {

// The name a saved printout or table is offered under: the grade, the test
// (the page's name) and what it is, "1年_2学期期末_監督票". A grade outside
// 1..3 and an empty test are left out ("全学年_個人別監督表" is grade 0 with
// the test "全学年").
QString outputFileStem(int grade, const QString &test, const QString &what);

// Added to the stem of a file that holds only what changed since the last
// print ("1年_2学期期末_監督票_変更分"), so that it is not offered over the
// full set.
inline const QString kChangedOnlySuffix = QStringLiteral("_変更分");

// A text as a part of a file name that Windows accepts: \ / : * ? " < > |
// become their full-width look-alikes (a teacher still reads "前期／中間"),
// control characters become "_", and blanks and dots at the ends go.
QString fileNamePart(const QString &text);

// A page still named "新規" prints as 「1年 新規 時間割」: the print windows
// show this short hint, with the longer tool tip that says how to name it.
bool isUntitledTest(const QString &pageName);
inline const QString kUntitledTestHint = QStringLiteral("※テスト名が未設定です");
inline const QString kUntitledTestTip = QStringLiteral(
    "このページの名前は「新規」のままです。印刷物には「1年 新規」のように出ます。"
    "「ページ名」で考査の名前（例: 2学期期末）を付けてください。");

} // namespace vigilo
