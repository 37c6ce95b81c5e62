#pragma once
// The settings the program keeps in the store, as tables: a row names a stored value, the
// variable it is read into and written from, and the control (if any) that shows it. One
// routine each reads, writes and shows a whole table.
//
// The program-wide table holds 22 values, read once at start and written back once after the
// event loop has ended; the dialogs that edit them change the variables in memory only. Each
// variable is defined by the module that uses it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "platform/Registry.h"
#include "platform/UserInterface.h"

// The key of the program's values; per-file keys lie below it (see RegKey).
extern const char *const RegPath;

// A text setting: its variable and the size of the buffer it is read into, the terminating
// zero included (a longer stored text is not taken).
struct TextSetting {
    std::string *text;
    std::size_t size;
};

// The stored kind follows from the variable: int * and uint32_t * a DWORD, float * a DWORD
// holding the float's bits, double * an 8-byte binary value, TextSetting a text.
using SettingVariable = std::variant<int *, uint32_t *, float *, double *, TextSetting>;

struct SettingRow {
    const char *name;  // the value's name under its key
    SettingVariable variable;
    const int *panel = nullptr;  // the handle of the panel that shows it, or none
    int control = 0;             // the control there
    // A value that takes effect through its control (the properties dialog's mode ring and size
    // list): once read, it is put into the control and this callback of the control runs with
    // EVENT_COMMIT, as after the user's commit. None for the other rows.
    CtrlCallbackPtr commit = nullptr;
};

// Reads every row's value from `key`, in the rows' order, into its variable; a missing value, or
// one of another type or size, leaves the variable as it was. A row with a commit callback then
// puts its variable into its control and runs the callback.
void ReadSettings(const RegKeyPath &key, std::span<const SettingRow> rows);
// Writes every row's variable under `key`.
void WriteSettings(const RegKeyPath &key, std::span<const SettingRow> rows);
// Shows every row's variable in its control, where the row has one (floats handed over as
// doubles).
void ShowSettings(std::span<const SettingRow> rows);
// The other way round: every row that has a control takes the control's value into its
// variable (floats from the control's double, texts cut at a character boundary to their
// buffer size less the terminating zero). A control that cannot be read leaves its variable.
void TakeSettings(std::span<const SettingRow> rows);

// The 22 program-wide settings, under RegPath.
std::span<const SettingRow> ProgramSettings();

// Reads the 22 values into their variables and shows them in the dialogs that edit them.
void InitFromRegistry();
// Writes the 22 values.
void SaveToRegistry();
