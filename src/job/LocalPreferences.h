#pragma once

#include <QList>

#include "job/TWSettings.h"

// The preset store: the user's presets and the default preset, kept for the life of the program and stored in the
// preference domain under "MainPresets" and "DefaultPreset". Which preset is current lives in the preference
// "CurrentPresetUID" (see CoreEngine::GetCurrentPreset).
//
// Main thread only: the windows edit the records in place and save; a worker never reads the store, it is handed a
// copy of the record it runs with.
class LocalPreferences
{
public:
    // The user's presets in stored order; new ones go to the end. Each is the one shared record of that preset.
    static inline QList<TWSettingsRef> MainPresets;
    // The preset in use when no user preset is current: null until the presets are loaded, then always present.
    static inline TWSettingsRef DefaultPreset;

    // Lets the preference store call the three functions below; the application does this before it loads the
    // preference store.
    static void InstallPreferenceHooks();

    // The preference store's three calls: register defaults, load once at start-up, save at quit.
    static void SetupLocalDefaults();
    static void LoadLocalPreferences();
    static void SaveLocalPreferences();

    // Reads both keys. A list in which any preset lacks an identity, or repeats an earlier one, gets new identities
    // for every preset and the default preset becomes current.
    static void Load_Presets();
    // Writes both keys. Does nothing before the presets were loaded, so an early quit keeps what is stored.
    static void Save_Presets();
};
