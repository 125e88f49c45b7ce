#pragma once
#include <QString>
#include <array>
#include <cstdint>

// The text table: every window takes its captions, tool tips and many messages from it by a
// fixed index. Entry N is the N-th text line of the language file.
namespace language {

inline constexpr int kTextCount = 1001;  // entries 0 to 1000
inline constexpr char kHeaderMarker[] = "#ZR-Kestrix LABELS DEFINITION FILE";  // 34 characters
inline constexpr char kEnglishFile[] = "english.txt";

extern std::array<QString, kTextCount> LangText;

// Fills LangText from the named file in the program folder, or shows why it could not.
void LoadLanguageFile(const QString& fileName);
// Loads the language of the given index (1 is the only one there is) and its trigger texts.
void SelectLanguage(std::int16_t index);
void SetTriggerTexts();
void SetLanguageNames();

void reset();

}  // namespace language
