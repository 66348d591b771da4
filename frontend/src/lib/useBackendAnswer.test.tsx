import { useLayoutEffect } from "react";
import { createRoot } from "react-dom/client";
import { expect, it, vi } from "vitest";
import { followAnswer, useFollowedAnswer, type FollowedAnswer } from "./useBackendAnswer";

function Shown({ followed, onCommit }: { followed: FollowedAnswer<string>; onCommit: () => void }) {
  const answer = useFollowedAnswer(followed);
  useLayoutEffect(onCommit, [onCommit]);
  return <p>{answer.status === "answered" ? answer.value : answer.status}</p>;
}

it("shows an answer that lands after the first commit, before the effects have run", async () => {
  vi.stubGlobal("IS_REACT_ACT_ENVIRONMENT", false);
  let answer!: (value: string) => void;
  const followed = followAnswer(new Promise<string>((resolve) => (answer = resolve)));
  const box = document.createElement("div");
  const root = createRoot(box);
  // React runs the effects in a task after the commit; the answer lands in between.
  root.render(<Shown followed={followed} onCommit={() => queueMicrotask(() => answer("42"))} />);
  await vi.waitFor(() => expect(box.textContent).toBe("42"));
  root.unmount();
});
