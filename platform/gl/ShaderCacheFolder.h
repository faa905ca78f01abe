#pragma once

namespace Zantor::Platform {

// Mesa keeps the programs it compiles for each GL drawing state in a cache folder under
// $XDG_CACHE_HOME, or else under the account's home folder, which spares software GL a good
// part of its start-up on later runs. Where that folder cannot be written (a sandbox, a
// read-only home) Mesa compiles everything anew on every run and says so on standard error.
// This makes Mesa's folder when missing, as Mesa would, and where that fails points Mesa at a
// private folder of this user's instead: one in $XDG_RUNTIME_DIR, else one in the temporary
// folder ($TMPDIR or /tmp), each used only when it is a real folder of this user's that no one
// else can enter; with neither, the cache is turned off quietly. A cache folder or switch
// already set through Mesa's own variables is left alone. Call it before any thread starts and
// before the GL driver loads.
void keepShaderCacheWritable();

} // namespace Zantor::Platform
