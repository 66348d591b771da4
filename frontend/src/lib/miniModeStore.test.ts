import { expect, it } from "vitest";
import { installFakeBackend } from "@/test/fakeBackend";
import { useMiniModeStore } from "./miniModeStore";

const { toggleMini } = useMiniModeStore.getState();

it("flips the flag and asks for the matching window each time", () => {
  const backend = installFakeBackend();
  toggleMini();
  expect(useMiniModeStore.getState().mini).toBe(true);
  expect(backend.EnterMiniWindow).toHaveBeenCalledOnce();
  expect(backend.ExitMiniWindow).not.toHaveBeenCalled();

  toggleMini();
  expect(useMiniModeStore.getState().mini).toBe(false);
  expect(backend.EnterMiniWindow).toHaveBeenCalledOnce();
  expect(backend.ExitMiniWindow).toHaveBeenCalledOnce();
});

it("stays switched when the window call fails", async () => {
  installFakeBackend({ EnterMiniWindow: () => Promise.reject("no window") });
  toggleMini();
  await Promise.resolve();
  expect(useMiniModeStore.getState().mini).toBe(true);
});
