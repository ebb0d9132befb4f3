#pragma once

/// Keeps the connections of the operations run inside it open until it ends, for a caller that runs
/// many single reads in a row (a grid filled one record at a time): each operation then reuses the
/// thread's connection to its file instead of opening the file and reading its schema again.
///
/// Nothing else changes: there is no transaction, every statement commits by itself and every read sees
/// the file as it is at that moment; statements still end with their call. The scope closes the kept
/// connections when it ends (or when the outermost running operation inside it ends, if that is later).
/// Create it on the stack of the thread that runs the operations; not copyable.
class SqlConnectionScope {
public:
    SqlConnectionScope();
    ~SqlConnectionScope();
    SqlConnectionScope(const SqlConnectionScope&) = delete;
    SqlConnectionScope& operator=(const SqlConnectionScope&) = delete;
};
