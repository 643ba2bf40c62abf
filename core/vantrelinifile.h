#pragma once

#include "core/inifile.h"

/// Index of a setting of section "Defaults" (1 to 20).
namespace Setting {
enum Index : int {
    LastCompany = 1,
    LastProgram = 2,
    LastDIZSave = 3,
    LastImported = 4,
    AutoNameInfo = 5,
    EncodeMode = 6,
    EncodeString = 7,
    ShowHints = 8,
    DisplayFont = 9,
    DefaultFont = 10,
    SplashDelay = 11,
    LastHTMSave = 12,
    AutoGenHTMFile = 13,
    WriteBOM = 14,
    AutoUpdate = 15,
    AutoUpdateNextDate = 16,
    ConfirmVerify = 17,
    LastTXTFile = 18,
    LastEXEFile = 19,
    LastPFXFile = 20,
};
inline constexpr int First = LastCompany;
inline constexpr int Last = LastPFXFile;
} // namespace Setting

/// The editor's settings file: the plain INI operations plus typed access to
/// the twenty indexed settings of section "Defaults", each with its default.
class TVantrelIniFile : public TIniFile
{
public:
    enum class Type { String, Integer, Boolean };

    static inline const QString DefaultsSection = QStringLiteral("Defaults");
    static inline const QString CompanyMRUSection = QStringLiteral("CompanyMRU");
    static inline const QString ProgramMRUSection = QStringLiteral("ProgramMRU");
    static inline const QString LanguagesSection = QStringLiteral("Languages");
    static inline const QString MainWindowSection = QStringLiteral("MainWindow");
    static inline const QString ValidateWindowSection = QStringLiteral("ValidateWindow");
    /// Beyond the twenty indexed settings: whether the fields are checked
    /// while the user types (section "Defaults", on by default).
    static inline const QString LiveValidationKey = QStringLiteral("LiveValidation");

    explicit TVantrelIniFile(const QString &fileName);
    /// The settings held in memory (see TIniFile).
    TVantrelIniFile(const QString &fileName, const QByteArray &contents);

    /// The row of an index. An index outside 1..20 raises std::out_of_range.
    static QString SettingKey(int index);
    static Type SettingType(int index);
    /// The default as the table writes it: "True"/"False", decimal, or text.
    static QString SettingDefaultText(int index);

    bool ReadBoolSetting(int index) const;
    int ReadIntegerSetting(int index) const;
    QString ReadStringSetting(int index) const;

    void WriteBoolSetting(int index, bool value);
    void WriteIntegerSetting(int index, int value);
    void WriteStringSetting(int index, const QString &value);

    bool ReadLiveValidation() const { return ReadBool(DefaultsSection, LiveValidationKey, true); }
    void WriteLiveValidation(bool on) { WriteBool(DefaultsSection, LiveValidationKey, on); }
};
