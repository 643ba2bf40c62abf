#pragma once

class CliCommandLine;
class CliContext;

// The commands of vantrel-cli that run the editor's own commands on the
// headless editor (the form model of the window's pages). Each returns the
// exit status.

int runGenerate(const CliCommandLine &line, CliContext &context);
int runVerify(const CliCommandLine &line, CliContext &context);
int runImport(const CliCommandLine &line, CliContext &context);
int runBuild(const CliCommandLine &line, CliContext &context);
