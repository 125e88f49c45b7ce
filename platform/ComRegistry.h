#pragma once
#include <QString>

// The registration store of the program's in-process servers (the IrDA stack library): what
// registering a library writes and what creating an object by its ProgID reads. One INI file
// with a group per registered key:
//
//   [Zandrell.IrDAStack.1]                          the ProgID
//   Default=IrDAStack Class
//   CLSID={F3F34AE2-...}
//
//   [Zandrell.IrDAStack]                            the version-independent ProgID
//   Default=IrDAStack Class
//   CLSID={F3F34AE2-...}
//   CurVer=Zandrell.IrDAStack.1
//
//   [CLSID.F3F34AE2-...]                            the class (its id without braces)
//   Default=IrDAStack Class
//   ProgID=Zandrell.IrDAStack.1
//   VersionIndependentProgID=Zandrell.IrDAStack
//   Programmable=
//   InprocServer32=/full/path/libZandrellIrDA.so
//   ThreadingModel=Apartment
//   TypeLib={DB2F619E-...}
//
// The store tells which library is loaded as code, so it is read only when it passes the same
// check as that library (TrustedFile: every folder and the file owned by root or this user and
// writable by no one else). The store is written readable and writable by its owner only.
namespace platform {

// What one class registers.
struct ComClassEntry {
    QString progId;
    QString versionIndependentProgId;
    QString clsid;  // with braces
    QString description;
    QString libraryPath;  // the library's full path
    QString threadingModel;
    QString typeLib;  // the type library id, with braces
};

// The environment variable that points the store elsewhere. The library that registers itself
// and the program that loads it each carry their own copy of this code, so a test that wants
// both in a temporary store sets this variable rather than calling setComRegistryFile.
inline constexpr char kComRegistryVariable[] = "ZR_COM_REGISTRY";

// The store's file: the one given to setComRegistryFile, else the one the environment variable
// names, else registry.ini beside the settings store (~/.config/ZR Kestrix/registry.ini).
QString comRegistryFilePath();
void setComRegistryFile(const QString& path);  // empty: back to the environment or the default

// Writes the class's three groups. False when the store cannot be written.
bool RegisterComClass(const ComClassEntry& entry);
// Removes the class's three groups (what is missing is no error). False when the store cannot
// be written.
bool UnregisterComClass(const ComClassEntry& entry);

// What the store says about a ProgID.
struct InprocServerLookup {
    QString clsid;         // the class registered for the ProgID; empty when none
    QString libraryPath;   // the library registered for that class; empty when none
    QString storeRefusal;  // why the store may not be read, a phrase to follow its path; empty when
                           // it was read or does not exist (then nothing is registered)
};
// The class registered for a ProgID (a version-independent ProgID is followed through its CurVer
// first) and the library that serves it.
InprocServerLookup LookUpInprocServer(const QString& progId);
// The class id alone; empty when none or when the store may not be read.
QString ClsidFromProgId(const QString& progId);

}  // namespace platform
