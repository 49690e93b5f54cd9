// Linked into the page's program (emcc --js-library): what the page's
// program needs done differently from emscripten's defaults.
mergeInto(LibraryManager.library, {
  // Every file lives in memory, and the page writes the stored ones into
  // the browser's storage itself (on "Close", and when it is hidden or
  // closed). Emscripten's own fsync would synchronise the whole storage
  // asynchronously from inside the scene saver, which must not wait: the
  // page saves while it is being closed, when nothing can wait.
  fd_sync__deps: ['$FS'],
  fd_sync__sig: 'ii',
  fd_sync: function (fd) {
    return FS.getStream(fd) ? 0 : 8;  // 8: EBADF
  }
});
