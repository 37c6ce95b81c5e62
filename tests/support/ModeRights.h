#pragma once
// Makes root meet file modes as their owner does, for a test that needs a folder it may not write
// in: a process of root passes over every mode, so a folder of mode 0500 stops only an ordinary
// user. This takes from the calling process, and from every program it then runs, the rights that
// pass over modes. Use it in a child process made for the purpose: they do not come back.

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

// False when the rights could not be taken away (nothing to do for an ordinary user: true).
// `forPrograms`: also from the programs this process runs next (the bounding set), which needs
// the right to change that set.
inline bool DropModeRights(bool forPrograms)
{
    if (geteuid() != 0)
        return true;
    const int rights[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};
    if (forPrograms)
        for (const int right : rights)
            if (prctl(PR_CAPBSET_DROP, right, 0, 0, 0) != 0)
                return false;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    for (const int right : rights) {
        const unsigned bit = 1u << (right % 32);
        data[right / 32].effective &= ~bit;
        data[right / 32].permitted &= ~bit;
        data[right / 32].inheritable &= ~bit;
    }
    return syscall(SYS_capset, &header, data) == 0;
}
