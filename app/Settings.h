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
};

// Reads every row's value from `key` into its variable; a missing value, or one of another
// type or size, leaves the variable as it was.
void ReadSettings(const RegKeyPath &key, std::span<const SettingRow> rows);
// Writes every row's variable under `key`.
void WriteSettings(const RegKeyPath &key, std::span<const SettingRow> rows);
// Shows every row that has a control in it (floats handed over as doubles).
void ShowSettings(std::span<const SettingRow> rows);

// The 22 program-wide settings, under RegPath.
std::span<const SettingRow> ProgramSettings();

// Reads the 22 values into their variables and shows them in the dialogs that edit them.
void InitFromRegistry();
// Writes the 22 values.
void SaveToRegistry();
