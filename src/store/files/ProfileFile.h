#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace vigilo {

// A Windows profile (INI) file held as decoded text, edited line by line so
// that everything it does not touch stays as it was: comments, unknown keys
// and sections, blank lines and each line's ending. Sections and ASCII key
// names match without regard to letter case; the first match wins.
class ProfileFile {
public:
    ProfileFile() = default;
    explicit ProfileFile(const QString &text);

    QString text() const;

    // The value text of section/key, blanks around it removed; nullopt when
    // the section or the key is missing.
    std::optional<QString> value(QStringView section, QStringView key) const;

    // Replaces the value text of an existing key where it stands, or adds the
    // key after the last line of its section, or the section at the end.
    void setValue(QStringView section, QStringView key, const QString &value);

    QString readString(QStringView section, QStringView key, const QString &def = {}) const;
    // "0x" followed by hexadecimal digits, or a decimal integer; def otherwise.
    int readInteger(QStringView section, QStringView key, int def) const;
    // An integer; anything but 0 is true.
    bool readBool(QStringView section, QStringView key, bool def) const;

    void writeString(QStringView section, QStringView key, const QString &value);
    void writeInteger(QStringView section, QStringView key, int value);
    void writeBool(QStringView section, QStringView key, bool value);

private:
    struct Line {
        enum Kind { Other, Section, Key };
        QString content;
        QString ending; // "\r\n", "\n", "\r" or empty on a last line without one
        Kind kind = Other;
        QString name;   // section or key name, blanks removed
    };
    static Line makeLine(QString content, QString ending);
    // Index of the line "[section]", or -1.
    qsizetype findSection(QStringView section) const;
    // Index of the key's line inside the section starting at sectionLine, or -1.
    qsizetype findKey(qsizetype sectionLine, QStringView key) const;
    QString newLineEnding() const;

    std::vector<Line> m_lines;
};

// An integer as profile files hold it: longer than two characters and
// starting "0x"/"0X" reads as hexadecimal (32 bits, may wrap to negative),
// otherwise decimal. nullopt when it is neither.
std::optional<int> ParseProfileInteger(QStringView text);

} // namespace vigilo
