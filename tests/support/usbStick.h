// A stand-in USB memory stick for screens that mount the stick: a folder
// of files that the program mounts with "mount -t vfat <device> /tmp/mnt"
// as it would a stick. This kernel offers no vfat, so the stick is a
// directory that a small "mount" in front of the real one binds where the
// program asks for a vfat mount of it; nothing else changes. The device
// paths are site settings (stickPartition, stickDisk) pointing into the
// test's own /tmp: the host's disks are never named.
//
//     usbStick stick;                  // no stick in the slot yet
//     stick.put("ciZK47v10503_rel.upd", bytes);
//     stick.insert();                  // the partition appears
//     ... the screen mounts and lists it ...
//     stick.read("zk47_123.tgz");      // what the program wrote
#pragma once

#include <string>

class usbStick {
public:
    // Needs the sandbox (private /tmp and mounts). Sets the device
    // settings and puts the mount front in PATH.
    usbStick();
    ~usbStick();
    usbStick(const usbStick&) = delete;
    usbStick& operator=(const usbStick&) = delete;

    // Files on the stick (also while it is mounted).
    void put(const std::string& name, const std::string& data);
    void putDir(const std::string& name);
    std::string read(const std::string& name) const;
    std::string path(const std::string& name) const;

    // Plugs the stick in: as a partition (the usual), or as a whole disk
    // without a partition table (only the disk path mounts).
    void insert(bool wholeDisk = false);
    // Pulls it out (unmounting /tmp/mnt first if it is mounted there).
    void remove();

    std::string partitionDevice() const { return base + "/dev/sda1"; }
    std::string diskDevice() const { return base + "/dev/sda"; }

private:
    std::string base;
    std::string oldPath;
};
