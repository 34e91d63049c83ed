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

// Creating a file or a folder first asks whether its name is taken, and
// the file system answers by looking the name up, which throws and catches
// an error when the name is free (the usual case). For a folder in memory
// the answer comes from the file system's table of names, where that
// lookup finds them, with no error; any other folder is asked as before.
const fileSystem = LibraryManager.library.$FS;
if (!/FS\.lookupNode\(dir, name\)/.test(fileSystem.mayCreate.toString())) {
  throw new Error("runtime_start.js: this runtime's file system no longer asks FS.lookupNode whether a name is taken");
}
fileSystem.mayCreateByLookup = fileSystem.mayCreate;
fileSystem.mayCreate = function(dir, name) {
  if (dir.node_ops.lookup !== MEMFS.node_ops.lookup || FS.mayLookup(dir)) return FS.mayCreateByLookup(dir, name);
  for (var node = FS.nameTable[FS.hashName(dir.id, name)]; node; node = node.name_next) {
    if (node.parent.id === dir.id && node.name === name) return {{{ cDefine('EEXIST') }}};
  }
  return FS.nodePermissions(dir, "wx");
};
