#pragma once

#include <QString>

#include <memory>
#include <stdexcept>

// The appcast updater's members that the program calls. No update framework exists on this system, so the loader
// always fails and the version query is used instead; the class stays so that the calls keep their one shape.
class SparkleVBK
{
public:
    // The updater's native failure.
    class NSException : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    virtual ~SparkleVBK() = default;

    virtual bool updateInProgress() const = 0;
    virtual void checkForUpdates() = 0;
    virtual void checkForUpdatesInBackground() = 0;
    bool automaticallyChecksForUpdates = false;
    int updateCheckInterval = 3600;
    QString feedURL;

    // Stores the text in "SoftwareUpdateLastMsg" and the time in "SoftwareUpdateLastCheck", and shows both in
    // every open Software Update pane.
    void UpdateGUI(const QString& text);

    // Loads "Sparkle.framework" from the bundle: never present here, so always nothing.
    static std::unique_ptr<SparkleVBK> Load();
};
