# What the Windows side of the platform layer links from Windows itself: shell and
# known folders, sockets, the IP helper, services and the registry, COM shell links,
# fonts and the broadcast of a font change, the native rename relative to a folder's
# handle, and the session's user (terminal services). Shared by the project and by the small
# project that builds the platform tests before the rest of the Windows libraries exist.
set(KAP_WINDOWS_SYSTEM_LIBS shell32 ws2_32 iphlpapi advapi32 ole32 oleaut32 uuid gdi32 user32 ntdll wtsapi32)
