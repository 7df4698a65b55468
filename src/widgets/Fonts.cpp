#include "widgets/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace vigilo {

void InstallFontSubstitutions()
{
    const QStringList families = QFontDatabase::families();
    const struct {
        QString name;
        QStringList standIns;
    } table[] = {
        {QStringLiteral("ＭＳ Ｐゴシック"), {QStringLiteral("IPAPGothic"), QStringLiteral("IPAexGothic")}},
        {QStringLiteral("ＭＳ ゴシック"), {QStringLiteral("IPAGothic"), QStringLiteral("IPAexGothic")}},
        {QStringLiteral("ＭＳ 明朝"), {QStringLiteral("IPAMincho"), QStringLiteral("IPAexMincho")}},
        {QStringLiteral("ＤＦ中楷書体"), {QStringLiteral("IPAexMincho"), QStringLiteral("IPAMincho")}},
    };
    for (const auto &entry : table)
        if (!families.contains(entry.name))
            QFont::insertSubstitutions(entry.name, entry.standIns);
}

} // namespace vigilo
