# SPDX-License-Identifier: GPL-3.0-or-later
#
# The hardening that Debian builds its own packages with (dpkg-buildflags)
# and that lintian looks for: checked buffer sizes in the C library's string
# and memory calls, which need the optimizer, and the relocations resolved
# and made read-only at start. The compiler's defaults already give a
# position-independent executable.

add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
add_link_options(LINKER:-z,relro LINKER:-z,now)
