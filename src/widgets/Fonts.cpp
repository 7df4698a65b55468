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
    const struct {
        QString name;
        QStringList standIns;
    } table[] = {
        {kUiName, {QStringLiteral("IPAPGothic"), QStringLiteral("IPAexGothic")}},
        {QStringLiteral("ＭＳ ゴシック"), {QStringLiteral("IPAGothic"), QStringLiteral("IPAexGothic")}},
        {QStringLiteral("ＭＳ 明朝"), {QStringLiteral("IPAMincho"), QStringLiteral("IPAexMincho")}},
        {QStringLiteral("ＤＦ中楷書体"), {QStringLiteral("IPAexMincho"), QStringLiteral("IPAMincho")}},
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
