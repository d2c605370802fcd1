/*
 * Converts keys and values between std::string and QString on their way to QSettings.
 */
#include "ui/SettingsFile.h"

namespace vantrel::ui {

// An absent key reads as an empty string.
std::string SettingsFile::value(const std::string& key) {
    return m_settings.value(QString::fromStdString(key)).toString().toStdString();
}

void SettingsFile::setValue(const std::string& key, const std::string& value) {
    m_settings.setValue(QString::fromStdString(key), QString::fromStdString(value));
}

} // namespace vantrel::ui
