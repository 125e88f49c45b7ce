#pragma once
#include <QString>

// What a message about a damaged file shows of the line at fault. The line may be anything the
// file held (binary garbage, thousands of characters without a line end): the message shows its
// first characters only, with every character outside the printable range 32..126 as ".", and
// "..." after a line that was cut.
namespace DamagedLine {

inline constexpr int kExcerptLength = 60;  // characters of the line shown at most

QString Excerpt(const QString& line);

}  // namespace DamagedLine
