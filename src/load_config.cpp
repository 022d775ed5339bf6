// SPDX-License-Identifier: MIT
// The DLL's load configuration, for the DLLs linked without a C runtime
// (every Windows form but MSVC's own, whose runtime brings one): what the
// loader reads to enforce Control Flow Guard in a process that asks for it.
//
// It is the image's _load_config_used, laid out as the PE format gives the
// 64-bit load configuration directory. The linker fills in the guard tables
// (the valid targets of indirect calls: here the exports and DllMain) and
// their flags through symbols of its own, which are absolute values, so the
// directory is written in assembly, where a field can hold a symbol's value
// as it is, 32 bits wide or 64. Nothing here runs: the two guard function
// pointers, which the loader replaces in a process with Control Flow Guard,
// point at functions that let every call through, and the library makes no
// indirect call that would use them.
//
// Everything is read-only data and code; the .00cfg section of the pointers
// is merged into .rdata by the linker. Nothing is written, initialised or
// kept: the library still has no state.

// clang-format off
#if defined(__x86_64__)
// The check returns to let a call through; dispatch makes the call, to the
// target in rax.
#define QUORVEL_LORIMET_GUARD_FUNCTIONS \
  "quorvel_lorimet_guard_check:\n ret\n" \
  ".p2align 4\n" \
  "quorvel_lorimet_guard_dispatch:\n jmp *%rax\n"
#define QUORVEL_LORIMET_DISPATCH_POINTER \
  ".globl __guard_dispatch_icall_fptr\n" \
  "__guard_dispatch_icall_fptr:\n .quad quorvel_lorimet_guard_dispatch\n"
#define QUORVEL_LORIMET_DISPATCH_FIELD ".quad __guard_dispatch_icall_fptr\n"
#elif defined(__aarch64__)
// ARM64 code checks, and has no dispatch.
#define QUORVEL_LORIMET_GUARD_FUNCTIONS "quorvel_lorimet_guard_check:\n ret\n"
#define QUORVEL_LORIMET_DISPATCH_POINTER ""
#define QUORVEL_LORIMET_DISPATCH_FIELD ".quad 0\n"
#else
#error "no load configuration is written for this processor"
#endif

__asm__(
    ".text\n"
    ".p2align 4\n"
    QUORVEL_LORIMET_GUARD_FUNCTIONS

    ".section .00cfg,\"dr\"\n"
    ".p2align 3\n"
    ".globl __guard_check_icall_fptr\n"
    "__guard_check_icall_fptr:\n"
    ".quad quorvel_lorimet_guard_check\n"
    QUORVEL_LORIMET_DISPATCH_POINTER

    ".section .rdata,\"dr\"\n"
    ".p2align 3\n"
    ".globl _load_config_used\n"
    "_load_config_used:\n"
    ".long 0x140\n"                           // Size: up to GuardMemcpyFunctionPointer
    ".long 0\n"                               // TimeDateStamp
    ".short 0, 0\n"                           // MajorVersion, MinorVersion
    ".long 0, 0, 0\n"                         // GlobalFlagsClear, GlobalFlagsSet, CriticalSectionDefaultTimeout
    ".quad 0, 0, 0, 0, 0, 0\n"                // DeCommit..., LockPrefixTable, MaximumAllocationSize, VirtualMemoryThreshold, ProcessAffinityMask
    ".long 0\n"                               // ProcessHeapFlags
    ".short 0, 0\n"                           // CSDVersion, DependentLoadFlags
    ".quad 0, 0, 0, 0\n"                      // EditList, SecurityCookie (none: no stack cookies), SEHandlerTable, SEHandlerCount
    ".quad __guard_check_icall_fptr\n"        // GuardCFCheckFunctionPointer
    QUORVEL_LORIMET_DISPATCH_FIELD            // GuardCFDispatchFunctionPointer
    ".quad __guard_fids_table\n"              // GuardCFFunctionTable
    ".quad __guard_fids_count\n"              // GuardCFFunctionCount
    ".long __guard_flags\n"                   // GuardFlags
    ".short 0, 0\n"                           // CodeIntegrity: Flags, Catalog
    ".long 0, 0\n"                            // CodeIntegrity: CatalogOffset, Reserved
    ".quad __guard_iat_table\n"               // GuardAddressTakenIatEntryTable
    ".quad __guard_iat_count\n"               // GuardAddressTakenIatEntryCount
    ".quad __guard_longjmp_table\n"           // GuardLongJumpTargetTable
    ".quad __guard_longjmp_count\n"           // GuardLongJumpTargetCount
    ".quad 0, 0, 0, 0\n"                      // DynamicValueRelocTable, CHPEMetadataPointer, GuardRFFailureRoutine, GuardRFFailureRoutineFunctionPointer
    ".long 0\n"                               // DynamicValueRelocTableOffset
    ".short 0, 0\n"                           // DynamicValueRelocTableSection, Reserved2
    ".quad 0\n"                               // GuardRFVerifyStackPointerFunctionPointer
    ".long 0, 0\n"                            // HotPatchTableOffset, Reserved3
    ".quad 0, 0\n"                            // EnclaveConfigurationPointer, VolatileMetadataPointer
    ".quad __guard_eh_cont_table\n"           // GuardEHContinuationTable
    ".quad __guard_eh_cont_count\n"           // GuardEHContinuationCount
    ".quad 0, 0, 0, 0, 0\n"                   // GuardXFG..., CastGuardOsDeterminedFailureMode, GuardMemcpyFunctionPointer
    ".text\n");
// clang-format on
