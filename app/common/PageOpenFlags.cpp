/*
 * Holds the page flags and answers for all of them at once. AnyPageOpen and reset both walk one
 * table of pointers to the flags, so they cover the same set.
 */
#include "app/common/PageOpenFlags.h"

namespace PageOpenFlags {

bool ConfigurePageOpen = false;
bool ConnectPageOpen = false;
bool DatalogPageOpen = false;
bool MenuPageOpen = false;
bool SoftwarePageOpen = false;
bool SpoolPageOpen = false;
bool TrevolantPageOpen = false;
bool ModbusPageOpen = false;
bool ProfibusPageOpen = false;
bool DeviceNetPageOpen = false;
bool ZRTPageOpen = false;
bool CorvascPageOpen = false;
bool TorqueProfilePageOpen = false;
bool DoctorPageOpen = false;
bool VeskOptionPageOpen = false;

namespace {
// The table points at the flags themselves, so it sees their current values. A flag left out would
// be ignored by AnyPageOpen and keep its value through reset.
bool* const kAll[] = {&ConfigurePageOpen, &ConnectPageOpen,  &DatalogPageOpen,   &MenuPageOpen,
                      &SoftwarePageOpen,  &SpoolPageOpen,    &TrevolantPageOpen, &ModbusPageOpen,
                      &ProfibusPageOpen,  &DeviceNetPageOpen, &ZRTPageOpen,      &CorvascPageOpen,
                      &TorqueProfilePageOpen, &DoctorPageOpen, &VeskOptionPageOpen};
}  // namespace

bool AnyPageOpen() {
    for (const bool* flag : kAll)
        if (*flag) return true;
    return false;
}

void reset() {
    for (bool* flag : kAll) *flag = false;
}

}  // namespace PageOpenFlags
