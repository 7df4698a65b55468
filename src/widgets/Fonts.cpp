#include "widgets/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace vigilo {

namespace {

const QString kUiName = QStringLiteral("ＭＳ Ｐゴシック");

QString &uiFamily()
{
    static QString family = kUiName;
    return family;
}

} // namespace

void InstallFontSubstitutions()
{
    const QStringList families = QFontDatabase::families();
    // Windows: the faces every Japanese Windows has under their English
    // names too, then the newer system faces (Windows 10 may lack the MS
    // faces when the optional Japanese fonts were removed), then the IPA
    // fonts (Wine, a test folder of fonts). Linux: the IPA fonts.
    const struct {
        QString name;
        QStringList standIns;
    } table[] = {
#ifdef Q_OS_WIN
        {kUiName,
         {QStringLiteral("MS PGothic"), QStringLiteral("Yu Gothic"), QStringLiteral("Meiryo"),
          QStringLiteral("IPAPGothic"), QStringLiteral("IPAexGothic")}},
        {QStringLiteral("ＭＳ ゴシック"),
         {QStringLiteral("MS Gothic"), QStringLiteral("Yu Gothic"), QStringLiteral("Meiryo"),
          QStringLiteral("IPAGothic"), QStringLiteral("IPAexGothic")}},
        {QStringLiteral("ＭＳ 明朝"),
         {QStringLiteral("MS Mincho"), QStringLiteral("Yu Mincho"), QStringLiteral("IPAMincho"),
          QStringLiteral("IPAexMincho")}},
        {QStringLiteral("ＤＦ中楷書体"),
         {QStringLiteral("Yu Mincho"), QStringLiteral("ＭＳ 明朝"), QStringLiteral("MS Mincho"),
          QStringLiteral("IPAexMincho"), QStringLiteral("IPAMincho")}},
#else
        {kUiName, {QStringLiteral("IPAPGothic"), QStringLiteral("IPAexGothic")}},
        {QStringLiteral("ＭＳ ゴシック"), {QStringLiteral("IPAGothic"), QStringLiteral("IPAexGothic")}},
        {QStringLiteral("ＭＳ 明朝"), {QStringLiteral("IPAMincho"), QStringLiteral("IPAexMincho")}},
        {QStringLiteral("ＤＦ中楷書体"), {QStringLiteral("IPAexMincho"), QStringLiteral("IPAMincho")}},
#endif
    };
    for (const auto &entry : table) {
        if (families.contains(entry.name))
            continue;
        QFont::insertSubstitutions(entry.name, entry.standIns);
        if (entry.name == kUiName)
            for (const QString &standIn : entry.standIns)
                if (families.contains(standIn)) {
                    uiFamily() = standIn;
                    break;
                }
    }
}

QString UiFamily() { return uiFamily(); }

} // namespace vigilo
