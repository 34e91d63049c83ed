// How the runtime starts in the page (linked with --js-library).
//
// The runtime sets up its in-memory file system (its folders and devices)
// just before the program starts, with the rest of its start-up, and not
// in the top-level code of its script: the set-up makes an error object
// and throws and catches a few while it creates the folders, and an error
// made while a script's top-level code runs makes a browser with its
// developer tools open (as the tests and the bench drive it) work out the
// source positions of that whole script first, several milliseconds
// before the first picture. Nothing uses the file system before then.
const fileSystemPostset = LibraryManager.library.$FS__postset;

mergeInto(LibraryManager.library, {
  $FS__postset: function() {
    const code = fileSystemPostset();
    if (!code.includes("FS.staticInit();")) {
      throw new Error("runtime_start.js: this runtime's file system no longer sets itself up by FS.staticInit()");
    }
    return code.replace("FS.staticInit();", "addOnPreRun(FS.staticInit);");
  },
});
