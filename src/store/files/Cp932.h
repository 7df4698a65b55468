#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

namespace vigilo {

// Shift-JIS as Windows writes it (code page 932, with the NEC and IBM
// extensions and the user-defined area). All file texts go through this.
class TextCodec {
public:
    virtual ~TextCodec() = default;
    // Bytes to text. Bytes that are not valid CP932 are kept so that encode()
    // gives them back unchanged (a file is never silently altered).
    virtual QString decode(QByteArrayView bytes) const = 0;
    // Text to bytes; nullopt when some character has no CP932 form.
    virtual std::optional<QByteArray> encode(QStringView text) const = 0;
    bool canEncode(QStringView text) const { return encode(text).has_value(); }
};

// The shared CP932 codec (stateless, safe to keep for the whole run).
const TextCodec &cp932();

// Replaces the characters that Linux input methods produce by the ones that
// Windows users type and CP932 holds (〜 → ～, − → －, ‖ → ∥, — → ―,
// ¢ £ ¬ → ￠ ￡ ￢).
QString MapLookAlikes(const QString &text);

// What a typed text becomes before it is stored: look-alikes mapped, an ASCII
// comma turned into "，". nullopt when CP932 cannot hold the result, in which
// case the typing is refused (beep, old text kept).
std::optional<QString> AcceptTypedText(const QString &text);

// Number of CP932 bytes of text (a full-width character counts 2).
int Cp932Length(const QString &text);

} // namespace vigilo
