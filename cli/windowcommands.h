#pragma once

class CliCommandLine;
class CliContext;

// The commands of vantrel-cli that drive the editor's own main window,
// created on the offscreen platform and never shown. Each returns the exit
// status.

int runGenerate(const CliCommandLine &line, CliContext &context);
int runVerify(const CliCommandLine &line, CliContext &context);
int runImport(const CliCommandLine &line, CliContext &context);
int runBuild(const CliCommandLine &line, CliContext &context);
