/*
 * Lets code written against desk::SettingsStore read and write a QSettings object that somebody
 * else owns.
 */
#pragma once

#include "desk/SettingsStore.h"

#include <QSettings>

namespace vantrel::ui {

// The windows' settings in the application's QSettings.
class SettingsFile : public desk::SettingsStore {
public:
    explicit SettingsFile(QSettings& settings) : m_settings(settings) {}

    std::string value(const std::string& key) override;
    void setValue(const std::string& key, const std::string& value) override;
    void sync() override { m_settings.sync(); }

private:
    // Borrowed, so it must outlive this object.
    QSettings& m_settings;
};

} // namespace vantrel::ui
