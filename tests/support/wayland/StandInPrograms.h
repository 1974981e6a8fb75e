#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <string>

namespace TestSupport {

// Programs that stand in for the compositor's own (weston, weston-debug), in a folder of their own that is first on
// this process's PATH, and its children's, while the object lives; with `alone`, the only folder on it, so that no
// weston is found at all.
class StandInPrograms
{
public:
    explicit StandInPrograms(bool alone = false);
    ~StandInPrograms();
    StandInPrograms(const StandInPrograms&) = delete;
    StandInPrograms& operator=(const StandInPrograms&) = delete;

    // A shell script of that name; whether it could be written.
    [[nodiscard]] bool Add(const QString& name, const QByteArray& script);
    // A weston that ends at once with exit code 1, saying kCannotStart.
    [[nodiscard]] bool AddWestonThatCannotStart();
    static constexpr const char* kCannotStart = "weston: the stand-in cannot start";

    // The cases of this executable that the GoogleTest filter selects, run again in a process of their own (in the
    // folder, so that what they leave behind goes with it): its exit code (-1 when it did not end within the hang
    // guard or crashed) and its output.
    struct Run
    {
        int exitCode = -1;
        QString output;
        // The output for a failure message, its skips' marks in lower case: CTest would take a case whose output
        // holds GoogleTest's mark of a skip for skipped.
        std::string Shown() const;
    };
    Run RunCases(const QString& filter) const;

private:
    QTemporaryDir m_folder;
    QByteArray m_path;
};

} // namespace TestSupport
