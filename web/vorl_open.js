// Reading a dropped or opened file: no more of it than the largest file the
// program opens (a scene or a replay) and one byte, so that a file larger
// than that is refused at once, without filling the page's memory nor
// holding it up while the whole file is read.

export const VorlOpen = (function () {
  const open = {
    reads: 0,     // files read
    refused: 0    // files refused for their size
  };

  function largest() {
    return typeof Module !== 'undefined' && Module._WebLargestOpenedFile ? Module._WebLargestOpenedFile() : 0;
  }

  function tooLarge(file, limit) {
    open.refused++;
    const error = new Error('larger than ' + limit + ' bytes');
    // The line the page shows, as for a file the program refuses.
    error.told = '"' + file.name + '" was not opened (larger than ' + limit + ' bytes): the scene is as it was.';
    return error;
  }

  // The file's bytes, or a refusal whose told line says why.
  open.read = function (file) {
    const limit = largest();
    if (limit > 0 && file.size > limit)
      return Promise.reject(tooLarge(file, limit));
    open.reads++;
    return (limit > 0 ? file.slice(0, limit + 1) : file).arrayBuffer().then(function (buffer) {
      // A file that grew since it was chosen.
      if (limit > 0 && buffer.byteLength > limit)
        throw tooLarge(file, limit);
      return new Uint8Array(buffer);
    });
  };

  return open;
})();
