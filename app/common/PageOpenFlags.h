#pragma once

// One flag per page window, true while that page is loaded. The link windows close themselves
// when none is set; log-out unloads every loaded page, in this order.
namespace PageOpenFlags {

extern bool ConfigurePageOpen;
extern bool ConnectPageOpen;
extern bool DatalogPageOpen;
extern bool MenuPageOpen;
extern bool SoftwarePageOpen;
extern bool SpoolPageOpen;
extern bool TrevolantPageOpen;
extern bool ModbusPageOpen;
extern bool ProfibusPageOpen;
extern bool DeviceNetPageOpen;
extern bool ZRTPageOpen;
extern bool CorvascPageOpen;
extern bool TorqueProfilePageOpen;
extern bool DoctorPageOpen;
extern bool VeskOptionPageOpen;

// True when any page (the main menu included) is loaded.
bool AnyPageOpen();
void reset();

}  // namespace PageOpenFlags
